#pragma once
// The browser's HTTP client, seen from the page's runner (internal to the web build).

namespace engine::platform::detail {

// True while a request the browser runs has not had its answer yet. A headless page holds its frames
// meanwhile, as a desktop headless frame waits for the loads in flight, so both take the same frames.
bool FetchAnswerPending();

}  // namespace engine::platform::detail

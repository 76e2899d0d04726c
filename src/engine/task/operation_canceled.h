#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Ends an awaiter whose cancellation token was cancelled (or whose wait the engine dropped on Reset). A task
// that ends with it counts as cancelled, not faulted, and never reaches the unobserved-failure handler.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceled(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine

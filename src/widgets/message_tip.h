#pragma once
// MessageTip: a free-floating message on the root canvas that pulses in and out once and destroys itself
// after two seconds. Its text is a language key with format arguments.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/composite_format.h"

namespace App::UI {

class MessageTip : public engine::Component {
public:
    static constexpr const char* BundleName = "ui/message";
    static constexpr const char* AssetName = "MessageTip";
    static constexpr float PulseDuration = 1.0f;  // each way: in, then out
    static constexpr float LifeSeconds = 2.0f;

    // Loads the template and shows the message under the root canvas when it arrives; nothing waits.
    static void Create(const std::string& message, const foundation::FormatArguments& messageParams = {});

    void Initialize(const std::string& message, const foundation::FormatArguments& messageParams);

    engine::ui::RichText* MessageText() const { return messageTxt.TryGet(); }

    static void Register(engine::Registration<MessageTip>& r);

    engine::Ptr<engine::ui::Image> backgroundIcon;
    engine::Ptr<engine::ui::RichText> messageTxt;
};

}  // namespace App::UI

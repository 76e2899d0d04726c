#pragma once
// BundleReference: on a screen made from a bundle's template. The screen's load took a reference on the
// bundle; the screen gives it back when it is destroyed, so screens opened level after level do not keep
// their bundle's count rising.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registration.h"

namespace App::UI {

class BundleReference : public engine::Component {
public:
    void Hold(std::string bundle);

    static void Register(engine::Registration<BundleReference>& r);

protected:
    void OnDestroy() override;

private:
    std::string _bundle;
    // The manager that counted it; one that went first (the program ending) has nothing left to give back.
    engine::Ptr<engine::Object> _manager;
};

}  // namespace App::UI

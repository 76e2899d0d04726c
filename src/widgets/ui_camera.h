#pragma once
// UICamera: on the node of the camera the UI is drawn through; publishes that camera and the node's UI
// rectangle (the canvas area in canvas units) when created.

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

class UICamera : public engine::Component {
public:
    // The camera of the last UICamera created; null before one exists or once it is gone.
    static engine::render::Camera* main() { return _main.TryGet(); }
    static engine::RectTransform* rectTransform() { return _rectTransform.TryGet(); }

    static void Register(engine::Registration<UICamera>& r);

protected:
    void Awake() override;

private:
    static inline engine::Ptr<engine::render::Camera> _main;
    static inline engine::Ptr<engine::RectTransform> _rectTransform;
};

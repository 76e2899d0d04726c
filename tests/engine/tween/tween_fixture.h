#pragma once
// A node to animate and a frame step whose time (0.25 s) adds up exactly in floats.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/tween/shortcuts.h"

namespace test {

class TweenTest : public testing::Test {
protected:
    static constexpr float Step = 0.25f;

    void SetUp() override {
        node = engine::Node::Create("mover");
        tr = node->GetTransform();
    }
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().Step(Step);
    }
    float X() const { return tr->LocalPosition().x; }
    float Y() const { return tr->LocalPosition().y; }
    float S() const { return tr->LocalScale().x; }

    engine::Node* node = nullptr;
    engine::Transform* tr = nullptr;
};

}  // namespace test

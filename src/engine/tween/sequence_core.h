#pragma once
// Internal: a sequence, a timeline of tweens and callbacks placed at times.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace engine::tween::detail {

class SequenceCore final : public Core {
public:
    SequenceCore() : Core(Ease::Linear) {}
    ~SequenceCore() override;

    // Building; each logs and refuses once the sequence has started or belongs to another sequence.
    void Insert(float at, const std::shared_ptr<Core>& tween);
    void InsertCallback(float at, std::function<void()> fn);
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);
    float End() const { return duration; }
    float LastInsert() const { return lastInsert_; }

    void Release() override;
    void NotifyDoneTree() override;

protected:
    void ReadStartValues() override;
    void Apply(float t) override;
    void OnNewPass() override;

private:
    struct Item {
        float at;
        std::shared_ptr<Core> tween;  // or null for a callback
        std::function<void()> callback;
    };

    bool CanBuild(const char* what) const;
    // Shows the children at sequence time `to`, coming from `from_`.
    void RenderTo(float to);
    static void SetRoot(Core& tween, Core* root);

    std::vector<Item> items_;
    float lastInsert_ = 0;
    float at_ = 0;         // the sequence time shown last
    bool atStart_ = true;  // at_ is a fresh start: a callback at 0 is still to come
};

}  // namespace engine::tween::detail

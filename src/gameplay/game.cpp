/*
 * Runs one level's progress: targets are listed by segment, a few are active in slots at a time,
 * and collecting one frees its slot for the next. The current segment is not stored but derived
 * from which lists still hold targets, so removing targets is what moves the level on. Changes are
 * announced as events, and the end of the game goes out through a separate signal with win or
 * lose. StartSegment has to be called for each segment, since finishing one does not fill the
 * slots for the next.
 */
#include "gameplay/game.h"

#include <algorithm>

#include "engine/core/log.h"
#include "events/event_center.h"
#include "gameplay/gameplay_events.h"

namespace App::GamePlay {

using Tolmar::EventCenter::EventSender;
using Tolmar::EventCenter::Witness;

// Members initialise in declaration order, so _levelID must stay declared ahead of _levelConfig,
// which moves from config.
Game::Game(App::Config::LevelConfig config) : _levelID(config.Id()), _levelConfig(std::move(config)) {
    _targets = _levelConfig.GetTargetListBySegment();
}

// The first segment with targets left: lists {}, {7}, {8} give 1. When all are empty the result is
// -1, which callers take as level complete.
int32_t Game::CurrentSegment() const {
    for (size_t s = 0; s < _targets.size(); ++s) {
        if (!_targets[s].empty()) return static_cast<int32_t>(s);
    }
    return -1;
}

int32_t Game::GetSegmentFullTargetCount(int32_t segment) const {
    // The configured count stays fixed while the remaining count shrinks; both throw
    // std::out_of_range for a bad segment.
    return _levelConfig.TargetSegment.at(static_cast<size_t>(segment));
}

int32_t Game::GetSegmentRemainingTargetCount(int32_t segment) const {
    return static_cast<int32_t>(_targets.at(static_cast<size_t>(segment)).size());
}

int32_t Game::SlotOf(int32_t targetID) const {
    auto it = std::find(_activeTargets.begin(), _activeTargets.end(), targetID);
    return it == _activeTargets.end() ? -1 : static_cast<int32_t>(it - _activeTargets.begin());
}

bool Game::TryGetNextTarget(int32_t& id) const {
    id = 0;
    const int32_t segment = CurrentSegment();
    if (segment < 0) return false;
    for (int32_t candidate : _targets[static_cast<size_t>(segment)]) {
        // Active targets stay in the segment list until collected, so they are skipped here: with
        // 4, 5, 6 listed and 4, 5 in slots, the next is 6.
        if (SlotOf(candidate) < 0) {
            id = candidate;
            return true;
        }
    }
    return false;
}

void Game::StartSegment() {
    // Zero marks a free slot.
    if (_activeTargets.empty()) _activeTargets.assign(ActiveTargetCount, 0);
    for (int32_t i = 0; i < ActiveTargetCount; ++i) {
        int32_t next = 0;
        if (!TryGetNextTarget(next)) break;
        // Storing the id before the next pass is what makes TryGetNextTarget move on to another
        // target.
        _activeTargets[static_cast<size_t>(i)] = next;
        EventSender::DispatchEvent(this, Witness<LevelTargetActivatedEvent>::_, next, i);
    }
    EventSender::DispatchEvent(this, Witness<LevelSegmentStartedEvent>::_, CurrentSegment());
}

void Game::CollectTarget(int32_t targetID) {
    engine::Debug::Log("Collect target " + std::to_string(targetID));
    // Taken before the erase, because removing the last target already changes what CurrentSegment
    // returns.
    const int32_t segment = CurrentSegment();
    if (segment < 0) return;
    std::vector<int32_t>& targets = _targets[static_cast<size_t>(segment)];
    auto it = std::find(targets.begin(), targets.end(), targetID);
    // Targets of later segments, or ones already collected, end here without an event.
    if (it == targets.end()) return;
    targets.erase(it);
    const int32_t slot = SlotOf(targetID);
    // Freed before the event, so listeners see the slot empty. A target collected while not active
    // has slot -1, and no slot is refilled for it.
    if (slot >= 0) _activeTargets[static_cast<size_t>(slot)] = 0;
    EventSender::DispatchEvent(this, Witness<LevelTargetCollectedEvent>::_, targetID, slot);
    if (targets.empty()) {
        EventSender::DispatchEvent(this, Witness<LevelSegmentFinishedEvent>::_, segment);
        // The segment's finish is announced before the win.
        if (CurrentSegment() < 0) OnGameEnd(true);
        return;
    }
    int32_t next = 0;
    // The replacement takes the same slot, so the other active targets keep their places.
    if (slot >= 0 && TryGetNextTarget(next)) {
        _activeTargets[static_cast<size_t>(slot)] = next;
        EventSender::DispatchEvent(this, Witness<LevelTargetActivatedEvent>::_, next, slot);
    }
}

// Returns the id now in the slot: the present occupant, a newly activated target, or 0 when none
// is waiting. An index out of range throws.
int32_t Game::FillActiveTargetSlot(int32_t slotIndex) {
    if (_activeTargets.empty()) _activeTargets.assign(ActiveTargetCount, 0);
    int32_t& slot = _activeTargets.at(static_cast<size_t>(slotIndex));
    if (slot != 0) return slot;
    int32_t next = 0;
    if (!TryGetNextTarget(next)) return 0;
    slot = next;
    EventSender::DispatchEvent(this, Witness<LevelTargetActivatedEvent>::_, next, slotIndex);
    return next;
}

void Game::HitWrongTarget(engine::Vector2 position) {
    --_hp;
    // Listeners hear of the hit after the loss is counted and before any defeat: at 1 hp, the
    // value is 0 here and the game end follows.
    EventSender::DispatchEvent(this, Witness<LevelHitWrongEvent>::_, position);
    if (_hp <= 0) OnGameEnd(false);
}

void Game::RestoreHp(int32_t addHp) {
    _hp += addHp;
    // Carries the amount added, not the new total; no upper limit is applied here.
    EventSender::DispatchEvent(this, Witness<RestoreHpEvent>::_, addHp);
}

std::shared_ptr<engine::Sprite> Game::GetTargetSprite(int32_t targetID) const {
    auto it = _targetSprites.find(targetID);
    return it == _targetSprites.end() ? nullptr : it->second;
}

void Game::OnGameEnd(bool win) { _onGameEnd.Invoke(*this, win); }

}  // namespace App::GamePlay

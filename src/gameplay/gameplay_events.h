#pragma once
// The gameplay events: what the Game (their sender) announces as a level is loaded and played.

#include "engine/core/math.h"
#include "events/event.h"

namespace App::GamePlay {

class Game;
class LevelTarget;

// The level's scene is built.
class LevelLoadedEvent : public Tolmar::EventCenter::EventBase<Game*> {
public:
    GamePlay::Game* Game() const { return Field1(); }
};

// StartSegment has filled the slots; the segment's index from 0, or -1 after the last one.
class LevelSegmentStartedEvent : public Tolmar::EventCenter::EventBase<int> {
public:
    int Segment() const { return Field1(); }
};

// The last target of the segment was collected.
class LevelSegmentFinishedEvent : public Tolmar::EventCenter::EventBase<int> {
public:
    int Segment() const { return Field1(); }
};

// A target was put into slot Index (0 to 2).
class LevelTargetActivatedEvent : public Tolmar::EventCenter::EventBase<int, int> {
public:
    int TargetID() const { return Field1(); }
    int Index() const { return Field2(); }
};

// A target was collected from slot Index, or -1 when it stood in no slot.
class LevelTargetCollectedEvent : public Tolmar::EventCenter::EventBase<int, int> {
public:
    int TargetID() const { return Field1(); }
    int Index() const { return Field2(); }
};

// The player tapped an active target (sent by the play area, the Game as sender).
class LevelTargetClickedEvent : public Tolmar::EventCenter::EventBase<LevelTarget*> {
public:
    LevelTarget* Target() const { return Field1(); }
};

// A tap hit no target, at this world position.
class LevelHitWrongEvent : public Tolmar::EventCenter::EventBase<engine::Vector2> {
public:
    engine::Vector2 Position() const { return Field1(); }
};

// Hit points were restored by AddHp.
class RestoreHpEvent : public Tolmar::EventCenter::EventBase<int> {
public:
    int AddHp() const { return Field1(); }
};

}  // namespace App::GamePlay

#pragma once
// Small vector maths: rotating a 2D vector, and closeness and distance tests on squared lengths, which
// skip the square root.

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace foundation {
inline float SqrDistance(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
}  // namespace foundation

class Vector2Extend {
public:
    static engine::Vector2 Rotate(engine::Vector2 v, float degreesCounterClockwise) {
        float a = degreesCounterClockwise * engine::mathf::Deg2Rad;
        float c = std::cos(a), s = std::sin(a);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
};

class Vector3Extend {
public:
    // True when the squared distance is at most threshold: the threshold is a squared distance too.
    static bool FastCloseTo(engine::Vector3 point, engine::Vector3 target, float threshold) {
        return foundation::SqrDistance(point, target) <= threshold;
    }
};

class TransformExtend {
public:
    // Squared distances between world positions.
    static float FastDistance(const engine::Transform& a, const engine::Transform& b) {
        return foundation::SqrDistance(a.Position(), b.Position());
    }
    static float FastDistance(const engine::Transform& a, engine::Vector3 position) {
        return foundation::SqrDistance(a.Position(), position);
    }
};

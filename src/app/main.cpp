#include <cstdio>

#include "engine/core/engine.h"

int main() {
    engine::Engine::Get().RunFrames(1);
    std::puts("findscape");
    return 0;
}

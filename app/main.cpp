#include <cstdio>

#include "engine/core/Engine.h"

int main() {
    engine::Engine e;
    e.runFrames(10);
    std::printf("frames %llu\n", static_cast<unsigned long long>(e.time().frameCount()));
    return 0;
}

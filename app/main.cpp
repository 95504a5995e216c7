// towertaxi: the game, windowed or headless.
#include <cstdio>
#include <iostream>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Runs.h"
#include "app/Summary.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/AnalyticsOutbox.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto exitCode = app::parseOptions(argc, argv, options)) return *exitCode;

    if (options.analytics) {
        auto outbox = engine::AnalyticsOutbox::open(options.saveDir);
        std::cout << outbox->exportJsonLines();
        return 0;
    }

    std::string error;
    auto session = app::createSession(options, error);
    if (!session) {
        std::fprintf(stderr, "towertaxi: %s\n", error.c_str());
        return 2;
    }
    if (!app::startFirstScene(*session, options, error)) {
        std::fprintf(stderr, "towertaxi: %s\n", error.c_str());
        return 2;
    }

    app::RunStats stats = session->headless ? app::runHeadless(*session, options) : app::runWindowed(*session, options);

    if (options.screenshot) {
        if (!session->render)
            std::fprintf(stderr, "towertaxi: no screenshot in a headless run (nothing is drawn)\n");
        else if (!session->render->saveScreenshot(*options.screenshot))
            std::fprintf(stderr, "towertaxi: could not write %s\n", options.screenshot->c_str());
    }
    if (options.summary) std::cout << app::runSummary(*session, stats).dump() << std::endl;
    return 0;
}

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
        // Only reads: the save folder is left exactly as it is, whatever its outbox holds.
        auto exported = engine::AnalyticsOutbox::exportFolder(options.saveDir);
        switch (exported.status) {
            case engine::AnalyticsOutbox::Export::Status::Exported:
                std::cout << exported.lines << std::flush;
                return 0;
            case engine::AnalyticsOutbox::Export::Status::NoOutbox:
                std::fprintf(stderr, "towertaxi: no analytics outbox at %s: nothing to export\n",
                             exported.file.c_str());
                return 0;
            case engine::AnalyticsOutbox::Export::Status::Unreadable:
                std::fprintf(stderr, "towertaxi: cannot export the analytics outbox %s: %s\n", exported.file.c_str(),
                             exported.problem.c_str());
                return 1;
        }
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

#include "app/Program.h"

#include <ostream>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Runs.h"
#include "app/Summary.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/AnalyticsOutbox.h"

namespace app {

namespace {
constexpr int kRunFailed = 1;    // the run was made, what it should leave was not written
constexpr int kNoLaunch = 2;     // nothing was run

int refuse(std::ostream& err, const std::string& why) {
    err << "towertaxi: " << why << std::endl;
    return kNoLaunch;
}
}  // namespace

int runProgram(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Options options;
    if (auto exitCode = parseOptions(argc, argv, options, out, err)) return *exitCode;

    if (options.analytics) {
        // Only reads: the save folder is left exactly as it is, whatever its outbox holds.
        auto exported = engine::AnalyticsOutbox::exportFolder(options.saveDir);
        switch (exported.status) {
            case engine::AnalyticsOutbox::Export::Status::Exported:
                out << exported.lines << std::flush;
                return 0;
            case engine::AnalyticsOutbox::Export::Status::NoOutbox:
                err << "towertaxi: no analytics outbox at " << exported.file.string() << ": nothing to export"
                    << std::endl;
                return 0;
            case engine::AnalyticsOutbox::Export::Status::Unreadable:
                err << "towertaxi: cannot export the analytics outbox " << exported.file.string() << ": "
                    << exported.problem << std::endl;
                return kRunFailed;
        }
    }

    std::string error;
    auto session = createSession(options, error);
    if (!session) return refuse(err, error);
    // Known before the run: a screenshot of a run that draws nothing cannot be written.
    if (options.screenshot && !session->render)
        return refuse(err, "--screenshot: no window and no GL context can be had here, so nothing would be drawn");
    if (!startFirstScene(*session, options, error)) return refuse(err, error);

    RunStats stats = session->headless ? runHeadless(*session, options) : runWindowed(*session, options);

    int exitCode = 0;
    if (options.screenshot && !session->render->saveScreenshot(*options.screenshot, &error)) {
        err << "towertaxi: screenshot not written: " << error << std::endl;
        exitCode = kRunFailed;
    }
    if (options.summary) out << runSummary(*session, stats).dump() << std::endl;
    return exitCode;
}

}  // namespace app

#include "app/application.h"

namespace qrv {

Application::Application(ProgramEnvironment environment) : main(std::move(environment)), stats(main) {
    main.SetStatsWindow(&stats);
}

bool Application::Start() {
    main.Guarded([this] { main.FormCreate(); });
    if (main.Ended()) return false;
    main.Guarded([this] { stats.FormCreate(); });
    return true;
}

}  // namespace qrv

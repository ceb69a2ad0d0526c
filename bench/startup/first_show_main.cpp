// Quorvel as it starts for the start-up benchmark: ended once its window has painted for the first time.
#include <QWidget>

#include "first_show.h"
#include "ui/program_run.h"

int main(int argc, char* argv[]) {
    return qrv::RunProgram(argc, argv, [](QWidget& window) { new qrv::bench::QuitAfterFirstPaint(&window); });
}

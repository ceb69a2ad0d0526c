#include "ui/program_run.h"

int main(int argc, char* argv[]) {
    return qrv::RunProgram(argc, argv);
}

#pragma once
// The codes live in the public SDK; this name stays for the trainer's sources that include it.
#include <u_module_msg.h>
#include <u_plug_msg.h>

/*
 * Forwards the arguments to RunPellmark and returns its exit code.
 */
#include "app/commands.h"

int main(int argc, char** argv) { return pellmark::RunPellmark(argc, argv); }

#pragma once
// The commands of the pellmark executable; each returns the process exit code.
namespace pellmark {
int RunPellmark(int argc, char** argv);  // dispatches on argv[1]
int RunSummary(int argc, char** argv);   // argv[0] is "summary"
int RunRender(int argc, char** argv);    // argv[0] is "render"
int RunWindow(int argc, char** argv);    // the main window
}  // namespace pellmark

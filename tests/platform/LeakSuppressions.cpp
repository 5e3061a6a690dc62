// Under LeakSanitizer the window tests would report what the system's GL driver and D-Bus keep
// for the life of the process. The window tests pin the driver libraries in memory (see
// PinLoadedLibraries) so these names are still known when the leaks are reported at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libglapi.so\n";
}

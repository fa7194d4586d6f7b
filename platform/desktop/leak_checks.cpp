// What the leak checker of a sanitizer build leaves alone, for every program that links the platform.
#if defined(TAMBORIL_SANITIZE_BUILD)

// The font library keeps its configuration for the life of the process, by design.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

#endif

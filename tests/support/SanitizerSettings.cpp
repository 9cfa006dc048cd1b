#if __has_feature(address_sanitizer)

// An unloaded graphics driver takes its globals along, and all that they point to would count as leaked.
extern "C" int dlclose(void*) {
    return 0;
}

// Leaks inside system libraries.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libfontconfig\nleak:libcares\nleak:libcrypto\nleak:libdbus\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

#endif

/* A library under SDL2's soname with only the first of the functions the window calls. */
int SDL_Init(unsigned int flags) {
    (void)flags;
    return -1;
}

#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::puts("prismora: nothing to run yet");
    return 0;
}

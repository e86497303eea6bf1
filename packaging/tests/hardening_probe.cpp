// A program with a local buffer and a libc call that fortification guards, for checking that
// the hardening check tells a hardened build from a plain one.
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    char buffer[64];
    std::strcpy(buffer, argc > 1 ? argv[1] : "");
    std::printf("%s\n", buffer);
    return 0;
}

// kinrx: the reference host program.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::printf("usage: kinrx check [--units SI|ENGLISH|REFERENCE] PATH/NAME\n");
    return argc < 2 ? 2 : 0;
  }
  return 2;
}

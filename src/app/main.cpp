#include <cstdio>
int main() { std::puts("firetown"); return 0; }

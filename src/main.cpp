// kestrel: the program. Options beginning with "--" configure the platform layer; the rest of
// the command line belongs to the system.
int main() { return 0; }

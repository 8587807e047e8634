// KINSCRIBE: the start-up routine is the program's only entry.
int main() { return 0; }

// Placeholder until the window and sound layers land.
int main() { return 0; }

// Teldrum's entry: the modules start in their fixed order, then the main block.
int main(int argc, char** argv) { return 0; }

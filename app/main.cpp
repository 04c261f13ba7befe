// The program takes no command-line options.
#include "app/AppMain.h"

int main() {
    return AppMain();
}

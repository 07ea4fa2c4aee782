// The player's entry point. The command line is ignored.
#include "app/Startup.h"

int main() {
    return quintora::runQuintora();
}

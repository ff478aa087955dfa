// The entry point: hands over to the application spine.
#include "core/app.h"

int main(int argc, char** argv)
{
    return APP_Main(argc, argv);
}

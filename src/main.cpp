// The entry point: hands over to the application spine.
#include "app/app_main.h"

int main(int argc, char** argv)
{
    return APP_Main(argc, argv);
}

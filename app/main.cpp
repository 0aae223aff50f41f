#include "app/Application.h"

int main(int argc, char** argv)
{
    return tr60::runProgram(argc, argv);
}

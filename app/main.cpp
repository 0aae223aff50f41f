#include "app/Application.h"

int main(int argc, char** argv)
{
    tr60::DialogOpeners openers;
    return tr60::runProgram(argc, argv, openers);
}

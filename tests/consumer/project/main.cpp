/*
 * Writes one entry to an ownerless list and prints its line count.
 */
#include <iostream>

#include "IniList/IniList.h"

int main() {
    IniList::TIniList ini(nullptr);
    ini.WriteString("Farben", "Hintergrund", "clBtnFace");
    std::cout << "lines=" << ini.Lines()->Count() << "\n";
    return 0;
}

# Writes the build date and time of this build into OUT (run at every build).
string(TIMESTAMP stamp "%Y/%m/%d at %H:%M:%S")
file(WRITE "${OUT}" "// Written at every build.\nextern const char KelvadorBuildDate[] = \"${stamp}\";\n")

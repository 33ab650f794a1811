# Hardening flags of the program's targets (being written).

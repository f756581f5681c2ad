find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

# Debian's JUCE leaves the FLAC and Ogg Vorbis codecs to the system libraries.
pkg_check_modules(NORVIK_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)
# Gapless MP3 decoding (honours the encoder-delay header) and high-quality rate conversion.
pkg_check_modules(NORVIK_MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(NORVIK_SOXR REQUIRED IMPORTED_TARGET soxr)
# The sample index: one database file that every instance and the norvik command share.
pkg_check_modules(NORVIK_SQLITE REQUIRED IMPORTED_TARGET sqlite3)

# Unpacks the release archive into a fresh folder, as a user does:
#   cmake -DARCHIVE=zip -DFOLDER=dir -P unpack.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(ARCHIVE_EXTRACT INPUT ${ARCHIVE} DESTINATION ${FOLDER})

# The installed layout (`cmake --install`, default prefix /usr) and the Debian package (`cpack -G DEB`).
#
#   bin/quorvel, bin/qrv_editor        links into lib/quorvel/
#   lib/quorvel/                       the shared program folder: the program, Langs/, Bases/, Plugins/,
#                                      the editor, and the marker that sends each user to their own folder
#   share/applications, metainfo, mime/packages, icons/hicolor/scalable/apps, man/man1, doc/quorvel
#   include/quorvel/, share/pkgconfig/quorvel.pc    the plug-in SDK
#   include/quorvel/kit/, lib/libquorvel-kit.a, share/pkgconfig/quorvel-kit.pc    the plug-in kit for C++
# The SDK and the kit are the component "sdk": `cmake --install <build> --component sdk` installs them alone.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix" FORCE)
endif()
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(QRV_APP_ID org.example.Quorvel)
set(QRV_INSTALL_DIR lib/quorvel)
set(QRV_PACKAGING_SOURCE ${CMAKE_SOURCE_DIR}/packaging)
set(QRV_PACKAGING_STAGE ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${QRV_PACKAGING_STAGE})

# ---- The shared program folder ----
foreach(program quorvel qrv_editor)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${QRV_INSTALL_DIR})
    # Relative, so the command works under any prefix; the program finds its folder through
    # /proc/self/exe, which names the file behind the link.
    file(CREATE_LINK ../${QRV_INSTALL_DIR}/${program} ${QRV_PACKAGING_STAGE}/${program} SYMBOLIC)
    install(FILES ${QRV_PACKAGING_STAGE}/${program} DESTINATION bin)
  endif()
endforeach()
install(FILES ${QRV_PACKAGING_SOURCE}/shared-install DESTINATION ${QRV_INSTALL_DIR})
install(DIRECTORY ${QRV_PROGRAM_DIR}/Langs/ DESTINATION ${QRV_INSTALL_DIR}/Langs
  FILES_MATCHING PATTERN "*.dll")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/bases/ DESTINATION ${QRV_INSTALL_DIR}/Bases
  FILES_MATCHING PATTERN "*.qrv")
# The bundled plug-ins are built into the build's program folder; tests' plug-ins live elsewhere.
install(DIRECTORY ${QRV_PROGRAM_DIR}/Plugins/ DESTINATION ${QRV_INSTALL_DIR}/Plugins
  FILES_MATCHING PATTERN "*.so")
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB plugins \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QRV_INSTALL_DIR}/Plugins/*.so\")
    foreach(plugin IN LISTS plugins)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${plugin}\")
    endforeach()
  endif()")

# ---- Desktop integration ----
install(FILES ${QRV_PACKAGING_SOURCE}/${QRV_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${QRV_PACKAGING_SOURCE}/${QRV_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${QRV_PACKAGING_SOURCE}/${QRV_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${QRV_PACKAGING_SOURCE}/quorvel-mime.xml DESTINATION share/mime/packages RENAME quorvel.xml)

# ---- Documents: compressed the Debian way (best compression, no time stamp) ----
find_program(QRV_GZIP gzip)
function(qrv_install_compressed document destination)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QRV_PACKAGING_SOURCE}/${document})
  execute_process(COMMAND ${QRV_GZIP} -9nc ${QRV_PACKAGING_SOURCE}/${document}
    OUTPUT_FILE ${QRV_PACKAGING_STAGE}/${document}.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${QRV_PACKAGING_STAGE}/${document}.gz DESTINATION ${destination})
endfunction()
install(FILES ${QRV_PACKAGING_SOURCE}/copyright DESTINATION share/doc/quorvel)
qrv_install_compressed(changelog share/doc/quorvel)
# A command's manual page, packaging/<command>.1, goes with the command.
foreach(program quorvel qrv_editor)
  if(TARGET ${program} AND EXISTS ${QRV_PACKAGING_SOURCE}/${program}.1)
    qrv_install_compressed(${program}.1 share/man/man1)
  endif()
endforeach()

# ---- The plug-in SDK ----
set(QRV_SDK_NOTE "")
if(EXISTS ${CMAKE_SOURCE_DIR}/sdk)
  set(QRV_SDK_NOTE " The package also holds the headers for building\nplug-ins (pkg-config quorvel) and the plug-in kit for C++\n(pkg-config quorvel-kit).")
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/sdk/ DESTINATION include/quorvel COMPONENT sdk FILES_MATCHING PATTERN "*.h")
  configure_file(${QRV_PACKAGING_SOURCE}/quorvel.pc.in ${QRV_PACKAGING_STAGE}/quorvel.pc @ONLY)
  install(FILES ${QRV_PACKAGING_STAGE}/quorvel.pc DESTINATION share/pkgconfig COMPONENT sdk)
  # The kit: its headers, and the archive that holds it with the layers it keeps inside.
  file(GLOB QRV_KIT_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/plugins/kit/*.h)
  install(FILES ${QRV_KIT_HEADERS} DESTINATION include/quorvel/kit COMPONENT sdk)
  install(FILES ${CMAKE_BINARY_DIR}/plugins/kit/libquorvel-kit.a DESTINATION lib COMPONENT sdk)
  configure_file(${QRV_PACKAGING_SOURCE}/quorvel-kit.pc.in ${QRV_PACKAGING_STAGE}/quorvel-kit.pc @ONLY)
  install(FILES ${QRV_PACKAGING_STAGE}/quorvel-kit.pc DESTINATION share/pkgconfig COMPONENT sdk)
endif()

# ---- The Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Quorvel developers <quorvel@quorvel.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE http://quorvel.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so shlibdeps cannot see them: the window system plug-ins and the window's fonts. Characters
# those fonts lack are drawn with whatever fonts the system has; Noto covers most scripts, CJK and emoji apart.
# libutf8proc2 folds letters for the answer rules; shlibdeps finds it as well.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-liberation2, libutf8proc2")
# The spaced review plug-in loads SQLite at its first use.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsqlite3-0")
# The editor reads Anki packages: zip archives, zstd and SQLite, linked; shlibdeps finds them as well.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libzip4, libzstd1")
# The editor reads KVTML word lists with libxml2; shlibdeps finds it as well.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libxml2")
# WenQuanYi Micro Hei is the small font with all of Chinese, Japanese and Korean; Droid Sans Fallback lacks most
# Hangul. espeak-ng: the pronunciation plug-in. GStreamer with playbin and the usual decoders (MP3, Ogg, WAV,
# FLAC) plays a base's own recordings; it is loaded at the first sound, and without it espeak-ng says the word.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-noto-core, fonts-noto-cjk | fonts-wqy-microhei, fonts-noto-color-emoji, espeak-ng, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "vocabulary trainer for English and Russian word bases
Quorvel helps you learn topical vocabulary by heart. Open a word base (a
text file of words, transcriptions and translations), type the translation
of each word, and see at once what was right: an exact match, or a
letter-by-letter verdict in twenty coloured cells, the running counts and a
short notice. At the end of a pass a statistics window shows the figures.
.
Each user's settings, results, bases, language packs and plug-ins live in
~/.local/share/quorvel.${QRV_SDK_NOTE}")
include(CPack)

# ---- Checks of the installed files and of the package ----
if(QRV_TESTS)
  foreach(kind desktop metainfo mime)
    add_test(NAME packaging_${kind}_valid
      COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/desktop_files_test.sh ${kind} ${QRV_PACKAGING_SOURCE})
    set_tests_properties(packaging_${kind}_valid PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()
  # Builds its own Release tree (a few minutes on two cores from a cold compiler cache), so the
  # package holds what users get rather than this tree's sanitizer build.
  add_test(NAME packaging_deb
    COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/deb_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/package)
  set_tests_properties(packaging_deb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS packaging)
endif()

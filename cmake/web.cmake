# The browser build's libraries: the static WebAssembly builds that scripts/build-web.sh puts
# into one prefix (SPECTRAIL_WEB_PREFIX), offered under the target names the desktop build finds
# through pkg-config, so the modules link the same way on both hosts. Also the game's link flags
# and its data bundle. Leaves out TBB, ICU and fontconfig: the web backends replace them.
if(NOT SPECTRAIL_WEB_PREFIX)
  message(FATAL_ERROR "SPECTRAIL_WEB_PREFIX must name the libraries' prefix (scripts/build-web.sh sets it)")
endif()
set(web_prefix ${SPECTRAIL_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${web_prefix})

# Every object shares memory with the worker threads (streaming, the media scanner, file
# requests), and C++ exceptions are real exceptions as on the desktop.
add_compile_options(-pthread -fexceptions)
# Header-only libraries (glm, tweeny, nlohmann-json) come from the prefix as from /usr/include.
include_directories(SYSTEM ${web_prefix}/include)
add_link_options(-pthread -fexceptions)

# web_library(TARGET LIBNAME... ): an imported target of static archives from the prefix.
function(web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(paths "")
  foreach(lib ${ARGN})
    set(path ${web_prefix}/lib/lib${lib}.a)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "missing ${path}: run scripts/build-web.sh")
    endif()
    list(APPEND paths ${path})
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include;${web_prefix}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${paths}")
endfunction()

web_library(PkgConfig::SDL2 SDL2)
web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype)
web_library(PkgConfig::SDL2_IMAGE SDL2_image)
web_library(PkgConfig::MPG123 mpg123)
web_library(PkgConfig::KISSFFT kissfft-float)
set_property(TARGET PkgConfig::KISSFFT APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include/kissfft")
web_library(PkgConfig::SOXR soxr)
web_library(PkgConfig::SQLITE3 sqlite3)
web_library(PkgConfig::TAGLIB tag)
set_property(TARGET PkgConfig::TAGLIB APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include/taglib")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
foreach(headers glm::glm Tweeny::Tweeny)
  add_library(${headers} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${headers} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include")
endforeach()
set(PLATFORM_PARALLEL_LIBS "")
set(PLATFORM_CULTURE_LIBS "")
set(PLATFORM_FONT_LIBS "")

# spectrail_web_app(TARGET): the game as spectrail.js + .wasm + .data. The bundle holds the label
# fonts (/fonts), the songs that ship with the game and the help page (/share/spectrail, where
# the program finds its shipped files). Main runs on the page's thread (SDL draws on WebGL there);
# a pool of workers waits ready for the streaming, scanning and file-request threads, since a
# browser starts a worker only between frames.
function(spectrail_web_app target bundled_songs_dir)
  # The engine's file system set-up (storage.pre.js) knows no app: this names the game's folder
  # (/data/spectrail, /share/spectrail, the program /bin/spectrail) and the variable the game
  # reads its data folder from (app/DataFolderSession).
  set(names_js ${PROJECT_BINARY_DIR}/web-app-names.pre.js)
  file(WRITE ${names_js} "Module.appFolder = '${target}';\nModule.appDataVariable = 'SPECTRAIL_DATA';\n")
  set(pre_js ${PROJECT_SOURCE_DIR}/src/platform/storage/web/storage.pre.js)
  set(gesture_js ${PROJECT_SOURCE_DIR}/src/platform/host/web/gesture.pre.js)
  set(fonts_dir /usr/share/fonts/truetype)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # SDL's audio calls these JS helpers, which this emscripten leaves out unless asked (read
  # from a file: a '$' would not survive the build tool's quoting).
  set(audio_funcs ${PROJECT_BINARY_DIR}/web-audio-funcs.json)
  file(WRITE ${audio_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  target_link_options(${target} PRIVATE
    -O2
    -sPTHREAD_POOL_SIZE=12
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=268435456
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\",\"_app_web_files_added\",\"_app_web_widget_rects\"]"
    "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"ccall\"]"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${audio_funcs}"
    "SHELL:--pre-js ${names_js}"
    "SHELL:--pre-js ${pre_js}"
    "SHELL:--pre-js ${gesture_js}"
    "SHELL:--preload-file ${fonts_dir}/dejavu/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${fonts_dir}/wqy/wqy-microhei.ttc@/fonts/wqy-microhei.ttc"
    "SHELL:--preload-file ${bundled_songs_dir}@/share/${target}/songs"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/help@/share/${target}/help")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${names_js} ${pre_js} ${gesture_js})
  # The help page also sits beside the page, where the link button's new tab finds it.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets/help ${PROJECT_BINARY_DIR}/help)
endfunction()

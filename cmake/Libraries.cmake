# The system's libraries, all from packages.txt.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)

# Defines Lib::<name> from pkg-config modules.
function(import_library name)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${ARGN})
    add_library(Lib::${name} ALIAS PkgConfig::${name})
endfunction()

import_library(Benchmark benchmark)
import_library(Curl libcurl)
import_library(ENet libenet)
import_library(FreeType freetype2)
import_library(Gles glesv2)
import_library(GoogleTest gmock gtest)
import_library(Json nlohmann_json)
import_library(OpenAL openal)
import_library(OpenSSL openssl)
import_library(Pcre libpcre2-8)
import_library(PugiXml pugixml)
import_library(Rsvg librsvg-2.0)
import_library(Sdl sdl2)
import_library(Sodium libsodium)
import_library(Sqlite sqlite3)
import_library(Stb stb)
import_library(Yaml yaml-cpp)
import_library(Zip libzip)

find_package(Boost 1.81 REQUIRED)
add_library(Lib::Boost ALIAS Boost::headers)

find_path(DETOUR_HEADERS DetourCrowd.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(Lib::Detour INTERFACE IMPORTED)
target_include_directories(Lib::Detour INTERFACE ${DETOUR_HEADERS})
target_link_libraries(Lib::Detour INTERFACE DetourCrowd Detour Recast)

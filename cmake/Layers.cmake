# tr60_include_root(target folder [FILES header...]): what `#include "folder/..."`
# finds for the target and for whoever links it, and nothing else of the
# repository. The target gets an include root of its own under the build tree
# holding one symbolic link named after its folder (with FILES: a folder of
# links to those headers only), so a folder sees only the folders it links.
function(tr60_include_root target folder)
  cmake_parse_arguments(R "" "" "FILES" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  if(R_FILES)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${R_FILES})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endforeach()
  else()
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# tr60_library(target folder SOURCES...): the static library of
# one folder, with its include root and the project's warnings.
function(tr60_library target folder)
  cmake_parse_arguments(L "" "" "SOURCES" ${ARGN})
  add_library(${target} STATIC ${L_SOURCES})
  tr60_include_root(${target} ${folder})
  tr60_warnings(${target})
endfunction()

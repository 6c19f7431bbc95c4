# A build can take its data from another build of this tree instead of making it again: with
# LEXAVANT_DATA_BUILD naming that build's folder, every data target of this folder becomes one
# step that hard-links the other build's data folders into this build's program folder. The
# ThreadSanitizer run of ./test uses the test build's data this way: the data tools and their
# output are the same in both builds, and the test build runs the tools under its sanitizers.
#
# A build that makes its data lists its data targets in DataTargets.txt, so that a sharing build
# knows every name the tests may depend on.

function(lexavant_list_data_targets)
  set(targets)
  set(folders "${CMAKE_CURRENT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(own DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(below DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${own})
    list(APPEND folders ${below})
  endwhile()
  list(JOIN targets "\n" text)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/DataTargets.txt" "${text}\n")
endfunction()

function(lexavant_share_data build)
  load_cache("${build}" READ_WITH_PREFIX shared_ LEXAVANT_PROGRAM_DIR LEXAVANT_FONT_DIR
             LEXAVANT_DEJAVU_DIR)
  # The font folders the data was made from, for the tests that run the data tools again.
  set(LEXAVANT_FONT_DIR "${shared_LEXAVANT_FONT_DIR}" CACHE PATH "The DejaVu fonts")
  set(LEXAVANT_DEJAVU_DIR "${shared_LEXAVANT_DEJAVU_DIR}" CACHE PATH "The DejaVu fonts")
  set(list "${build}/data/DataTargets.txt")
  if(NOT shared_LEXAVANT_PROGRAM_DIR OR NOT EXISTS "${list}")
    message(FATAL_ERROR "LEXAVANT_DATA_BUILD: ${build} is not a configured build of this tree")
  endif()
  # The menu demonstration's folder lies beside the program folder, as in every build.
  get_filename_component(shared_parent "${shared_LEXAVANT_PROGRAM_DIR}" DIRECTORY)
  add_custom_target(shared_data
    COMMAND ${CMAKE_COMMAND} "-DFROM=${shared_LEXAVANT_PROGRAM_DIR}" "-DTO=${LEXAVANT_PROGRAM_DIR}"
            -P "${CMAKE_CURRENT_SOURCE_DIR}/LinkProgramData.cmake"
    COMMAND ${CMAKE_COMMAND} "-DFROM=${shared_parent}/menu-demo" "-DTO=${LEXAVANT_MENU_DEMO_DIR}"
            -P "${CMAKE_CURRENT_SOURCE_DIR}/LinkProgramData.cmake"
    COMMENT "Linking the data folders of ${shared_LEXAVANT_PROGRAM_DIR} and its menu demonstration"
    VERBATIM)
  file(STRINGS "${list}" targets)
  foreach(target IN LISTS targets)
    add_custom_target(${target})
    add_dependencies(${target} shared_data)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
endfunction()

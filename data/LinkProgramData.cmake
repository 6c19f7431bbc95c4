# cmake -DFROM=PROGRAM_FOLDER -DTO=PROGRAM_FOLDER -P LinkProgramData.cmake
# Hard-links every file of FROM's data folders (its subfolders) into TO, copying where the two
# lie on different file systems; the program itself and CMake's own files are left out.
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${FROM}" "${FROM}/*")
foreach(folder IN LISTS entries)
  if(NOT IS_DIRECTORY "${FROM}/${folder}" OR folder STREQUAL "CMakeFiles")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${FROM}/${folder}" "${FROM}/${folder}/*")
  foreach(file IN LISTS files)
    set(target "${TO}/${folder}/${file}")
    get_filename_component(parent "${target}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(REMOVE "${target}")
    file(CREATE_LINK "${FROM}/${folder}/${file}" "${target}" COPY_ON_ERROR)
  endforeach()
endforeach()

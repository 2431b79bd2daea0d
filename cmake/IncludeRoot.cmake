# kvx_include_root(TARGET PATH): TARGET and whoever links it see the source folder PATH
# as "PATH/..." and nothing else of the tree. The root is a folder of the build that holds
# only a link named PATH to the source folder.
function(kvx_include_root target path)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(link ${root}/${path})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  set(current "")
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
  endif()
  if(NOT current STREQUAL "${CMAKE_SOURCE_DIR}/${path}")
    file(REMOVE ${link})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

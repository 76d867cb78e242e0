# Debian's Open CASCADE targets carry no include directories: attach the
# kernel's header folder to them so that every consumer sees it as a system
# header folder.
foreach(occt_target IN LISTS OpenCASCADE_LIBRARIES)
  if(TARGET ${occt_target})
    get_target_property(occt_includes ${occt_target} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT occt_includes)
      set_property(TARGET ${occt_target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${OpenCASCADE_INCLUDE_DIR})
    endif()
  endif()
endforeach()

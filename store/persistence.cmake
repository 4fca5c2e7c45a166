#The persistent object framework : objects, collections, associations and the state they share.
target_sources(quill_store PRIVATE ${CMAKE_CURRENT_LIST_DIR} / persistence.cpp ${CMAKE_CURRENT_LIST_DIR} /
               pers_obj.cpp ${CMAKE_CURRENT_LIST_DIR} / po_collection.cpp ${CMAKE_CURRENT_LIST_DIR} /
               po_association.cpp ${CMAKE_CURRENT_LIST_DIR} / enumerator.cpp ${CMAKE_CURRENT_LIST_DIR} /
               transaction_scope.cpp)
